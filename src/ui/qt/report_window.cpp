/*
 * Builds the report's preview dialog and acts as the view for its ReportPresenter. The constructor
 * creates the presenter, an A4 high-resolution printer with a preview widget painting on it, and
 * buttons that forward clicks to the presenter; its last step is Open, which hands the built
 * report back through ShowReport. The preview repaints from shown_, which points at the report the
 * presenter holds. ReportLauncher answers the main window's ReportRequested by completing the
 * request with today's date and the program's name and then running the dialog modally.
 */
#include "ui/qt/report_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt/qt_text.h"
#include "ui/qt/report_pdf.h"
#include "ui/qt/zelva_app.h"
#include "ui/qt/zelva_window.h"
#include "ui/zelva_dlg.h"

namespace zelva {

ReportWindow::ReportWindow(QWidget* parent, const ReportRequest& request)
    : QDialog(parent), presenter_(std::make_unique<ReportPresenter>(*this, request)) {
    setWindowTitle(ToQt("Отчёт"_w1251));
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    preview_->setParent(this);
    // Until ShowReport has stored a report, a paint request draws nothing; after that, every
    // repaint draws the whole report onto the printer that the preview hands in.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
        if (shown_ != nullptr) PaintReport(*target, *shown_);
    });
    auto* save = new QPushButton(ToQt("Сохранить PDF..."_w1251), this);
    auto* print = new QPushButton(ToQt("Печать..."_w1251), this);
    auto* copy = new QPushButton(ToQt("Копировать"_w1251), this);
    auto* close = new QPushButton(ToQt("Закрыть"_w1251), this);
    save->setObjectName(QStringLiteral("savePdf"));
    print->setObjectName(QStringLiteral("print"));
    copy->setObjectName(QStringLiteral("copy"));
    connect(save, &QPushButton::clicked, this, [this] { presenter_->OnSavePdf(); });
    connect(print, &QPushButton::clicked, this, [this] { presenter_->OnPrint(); });
    connect(copy, &QPushButton::clicked, this, [this] { presenter_->OnCopy(); });
    // Closing goes through reject, so exec returns Rejected; no button here accepts the dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    status_ = new QLabel(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(print);
    buttons->addWidget(copy);
    buttons->addWidget(status_, 1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview_, 1);
    layout->addLayout(buttons);
    resize(720, 860);
    // Open must come last: it calls ShowReport, which uses preview_, so every widget has to exist
    // first.
    presenter_->Open();
}

ReportWindow::~ReportWindow() {
    delete preview_;  // before the printer it paints on
}

void ReportWindow::ShowReport(const Report& report) {
    // Only a pointer is kept: the report belongs to the presenter, which this dialog owns, so the
    // report stays valid for every repaint.
    shown_ = &report;
    preview_->fitToWidth();
    preview_->updatePreview();
}

std::optional<std::filesystem::path> ReportWindow::AskPdfFileName(std::string_view proposed) {
    const QString file = QFileDialog::getSaveFileName(
        this, ToQt("Сохранить отчёт"_w1251), ToQt(proposed), ToQt("Документ PDF (*.pdf)"_w1251));
    if (file.isEmpty()) return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

std::string ReportWindow::RenderPdf(const Report& report) {
    return RenderReportPdf(report);
}

bool ReportWindow::Print(const Report& report) {
    // A printer of its own, not the preview's, so settings chosen in the print dialog do not
    // change the page the preview shows.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    // Cancelling the print dialog returns false, and the presenter then shows no status.
    if (dialog.exec() != QDialog::Accepted) return false;
    return PaintReport(printer, report);
}

void ReportWindow::SetClipboardText(std::string_view text) {
    QApplication::clipboard()->setText(ToQt(text));
}

void ReportWindow::ShowError(std::string_view message) {
    QMessageBox::warning(this, windowTitle(), ToQt(message));
}

void ReportWindow::ShowStatus(std::string_view text) {
    status_->setText(ToQt(text));
}

ReportLauncher::ReportLauncher(ZelvaWindow& main, CZelvaDlg& dialog)
    : main_(main), dialog_(dialog) {
    connect(&main, &ZelvaWindow::ReportRequested, this, &ReportLauncher::Open);
}

void ReportLauncher::Open() {
    ReportRequest request = dialog_.ReportOfDesign();
    // Today's date in ISO form, year-month-day.
    request.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    request.program = std::string("Zelvane ") + kApplicationVersion;
    // The window lives on the stack for the modal run only, so each request gets a fresh presenter
    // and a freshly built report.
    ReportWindow window(&main_, request);
    window.exec();
}

}  // namespace zelva

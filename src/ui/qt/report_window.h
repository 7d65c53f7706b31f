#pragma once

// The report's preview window: the page as it will be printed, and "Сохранить PDF...",
// "Печать..." and "Копировать" under it. The main window's "Отчёт..." (Ctrl+P) opens it.

#include <QDialog>
#include <QObject>
#include <memory>

#include "ui/report_presenter.h"

class QLabel;
class QPrinter;
class QPrintPreviewWidget;

namespace zelva {

class CZelvaDlg;
class ZelvaWindow;

class ReportWindow : public QDialog, public IReportView {
    Q_OBJECT
public:
    ReportWindow(QWidget* parent, const ReportRequest& request);
    ~ReportWindow() override;

    ReportPresenter& Presenter() { return *presenter_; }
    QPrintPreviewWidget& Preview() const { return *preview_; }

    // IReportView
    void ShowReport(const Report& report) override;
    std::optional<std::filesystem::path> AskPdfFileName(std::string_view proposed) override;
    std::string RenderPdf(const Report& report) override;
    bool Print(const Report& report) override;
    void SetClipboardText(std::string_view text) override;
    void ShowError(std::string_view message) override;
    void ShowStatus(std::string_view text) override;

private:
    std::unique_ptr<ReportPresenter> presenter_;
    // The preview's printer: the preview widget does not own a printer it is given.
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* status_ = nullptr;
    const Report* shown_ = nullptr;
};

// Opens the preview of the main dialog's design when the main window asks for it.
class ReportLauncher : public QObject {
    Q_OBJECT
public:
    ReportLauncher(ZelvaWindow& main, CZelvaDlg& dialog);
    void Open();

private:
    ZelvaWindow& main_;
    CZelvaDlg& dialog_;
};

}  // namespace zelva

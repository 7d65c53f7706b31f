/*
 * Holds the report built from the request and carries out the preview's three commands through
 * IReportView, so it needs no Qt of its own. Open builds the report and hands it to the view,
 * which keeps a pointer to report_; report_ must therefore stay in place while it is shown. Saving
 * asks for a name, renders, writes and then shows the saved path; printing and copying show a
 * status only when they succeed.
 */
#include "ui/report_presenter.h"

#include "calc/cp1251.h"
#include "files/safe_file.h"

namespace zelva {

ReportPresenter::ReportPresenter(IReportView& view, const ReportRequest& request)
    : view_(view), request_(request) {}

void ReportPresenter::Open() {
    report_ = BuildReport(request_);
    view_.ShowReport(report_);
}

std::string ReportPresenter::ProposedFileName() const {
    std::string name = request_.coreName.empty() ? std::string("Отчет"_w1251) : request_.coreName;
    name += " x" + request_.sheet.RingCount;
    // Characters that no file name may hold, or that would make it a path.
    for (char& c : name) {
        // Each such character becomes an underscore, so a core named E/25 gives E_25 instead of a
        // subdirectory.
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|' || static_cast<unsigned char>(c) < 32)
            c = '_';
    }
    return name + ".pdf";
}

void ReportPresenter::OnSavePdf() {
    const std::optional<std::filesystem::path> file = view_.AskPdfFileName(ProposedFileName());
    if (!file) return;
    const std::string pdf = view_.RenderPdf(report_);
    // An empty rendering is taken as a failure, and the chosen file is then never touched.
    if (pdf.empty()) {
        view_.ShowError("Отчет не удалось построить."_w1251);
        return;
    }
    // Written whole or not at all: a full disk leaves no cut file, nor a cut old one.
    const WriteResult written = WriteFileSafely(*file, pdf);
    if (!written.ok()) {
        // An empty message from the writer falls back to a generic text.
        view_.ShowError(written.message.empty() ? std::string("Файл не записан."_w1251)
                                                : written.message);
        return;
    }
    view_.ShowStatus(std::string("Сохранено: "_w1251) +
                     (written.path.empty() ? Utf8ToCp1251(file->string()) : written.path));
}

void ReportPresenter::OnPrint() {
    // A cancelled print shows nothing and leaves the previous status as it was.
    if (view_.Print(report_)) view_.ShowStatus("Отправлено на печать."_w1251);
}

void ReportPresenter::OnCopy() {
    view_.SetClipboardText(ReportTablesText(report_));
    view_.ShowStatus("Таблицы скопированы в буфер обмена."_w1251);
}

}  // namespace zelva

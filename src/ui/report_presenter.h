#pragma once

// The report's preview: what its buttons do ("Сохранить PDF...", "Печать...", "Копировать"),
// written against an abstract view. The Qt window draws the page; no toolkit type appears here.
// Texts are Windows-1251.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "design/report.h"

namespace zelva {

class IReportView {
public:
    virtual ~IReportView() = default;
    // Shows the report on the preview's pages.
    virtual void ShowReport(const Report& report) = 0;
    // The PDF file to write, the proposed name offered; nothing when the user cancels.
    virtual std::optional<std::filesystem::path> AskPdfFileName(std::string_view proposed) = 0;
    // The report as a PDF (bytes); empty when it could not be drawn.
    virtual std::string RenderPdf(const Report& report) = 0;
    // The system's print dialog, then the pages printed; false when it was cancelled or failed.
    virtual bool Print(const Report& report) = 0;
    virtual void SetClipboardText(std::string_view text) = 0;
    virtual void ShowError(std::string_view message) = 0;
    // A line under the preview saying what was done.
    virtual void ShowStatus(std::string_view text) = 0;
};

class ReportPresenter {
public:
    ReportPresenter(IReportView& view, const ReportRequest& request);

    // Builds the report of the request and shows it.
    void Open();
    void OnSavePdf();
    void OnPrint();
    void OnCopy();

    const Report& report() const { return report_; }
    // "T106-26 x1.pdf": the core and its rings, as the file is proposed.
    std::string ProposedFileName() const;

private:
    IReportView& view_;
    ReportRequest request_;
    Report report_;
};

}  // namespace zelva

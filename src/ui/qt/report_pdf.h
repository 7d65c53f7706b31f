#pragma once

// The design report laid out on A4 pages and drawn by Qt: into a PDF in memory, or onto a
// printer. Text stays text (selectable and searchable; the PDF embeds its fonts).

#include <QByteArray>
#include <string>

#include "design/report.h"

class QPagedPaintDevice;

namespace zelva {

// Draws the report on the device's pages (A4, portrait, margins set here), starting a new page
// where a block does not fit on this one. False when the device cannot be painted on.
bool PaintReport(QPagedPaintDevice& device, const Report& report);

// The report as a PDF; empty when it could not be drawn.
QByteArray ReportPdf(const Report& report);
std::string RenderReportPdf(const Report& report);

}  // namespace zelva

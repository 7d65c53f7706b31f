#pragma once

// The report of one T106-26 ring with the inputs' defaults: the request the report's presenter
// and window tests open. Header only: the tests that see the design room include it.

#include "design/report.h"

namespace zelva::test {

inline ReportRequest T106Request() {
    ReportRequest request;
    request.sheet.CoreArea = "69.04";
    request.sheet.WindowArea = "164.67";
    request.sheet.PathLength = "65.0";
    request.sheet.CoreVolume = "4.490";
    request.coreName = "T106-26";
    return request;
}

}  // namespace zelva::test

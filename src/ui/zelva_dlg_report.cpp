// The main dialog's part in the design report: the design as the report takes it.

#include "ui/dialog_template.h"
#include "ui/zelva_dlg.h"

namespace zelva {

ReportRequest CZelvaDlg::ReportOfDesign() {
    ReportRequest request;
    request.sheet = SheetInControls();
    // The core as the core box shows it: the chosen one, or a new one being typed in.
    request.coreName = window_.GetListEditText(ctl::kCoreList);
    return request;
}

}  // namespace zelva

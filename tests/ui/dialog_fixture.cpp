/*
 * Helpers build expected bytes and sheets for the dialog tests and start the dialog on the fake
 * window. Expected results come from calling CalculateChoke on the same inputs, so the tests
 * compare shown texts with the calculation rather than with fixed numbers. A dialog test is
 * started by creating the dialog, attaching it to window_ and calling OnInitDialog, in that order.
 * ShownSheet and ExpectShows walk SheetFields and map each field to its control through
 * ControlOfField.
 */
#include "ui/dialog_fixture.h"

#include "calc/choke.h"
#include "catalogue/catalogue_file.h"
#include "ui/dialog_template.h"

namespace zelva::test {

std::string OversizedCatalogue(int& records) {
    std::string text;
    // The size is checked before each append, so the loop stops at the first record that takes the
    // text past the limit. `records` ends as the number of records appended.
    for (records = 0; text.size() <= kCatalogueSizeLimit; ++records) {
        text += CoreRecord("Core" + std::to_string(records) + "-26", kT68.ae, kT68.an, kT68.le,
                           kT68.ve);
    }
    return text;
}

std::string RecordBytes(int materialCode, const std::vector<std::string>& texts) {
    std::string bytes;
    const auto code = static_cast<unsigned int>(materialCode);
    // The material code goes out as four bytes, lowest first, so 1 becomes 01 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((code >> shift) & 0xFF);
    for (const std::string& text : texts) {
        // Each length must fit the single length byte, which the cast to char would otherwise
        // truncate.
        EXPECT_LT(text.size(), 255u);
        bytes += static_cast<char>(text.size());
        bytes += text;
    }
    return bytes;
}

std::string DefaultRecord(int materialCode, const std::string& coreName,
                          const std::string& ringCount) {
    return RecordBytes(materialCode,
                       {"10", "24", "12", "10", "100", "7", "0,4", "0,63", coreName, ringCount});
}

DesignSheet Inputs(const std::vector<std::string>& texts) {
    DesignSheet sheet;
    std::size_t i = 0;
    for (const SheetField& field : SheetFields()) {
        // Texts go in SheetFields order to input fields only. Missing texts leave the defaults,
        // and extra ones are ignored.
        if (field.group == SheetFieldGroup::Input && i < texts.size())
            sheet.*field.member = texts[i++];
    }
    return sheet;
}

int ControlOf(std::string_view field) {
    const SheetField* found = FindSheetField(field);
    EXPECT_NE(found, nullptr) << field;
    // An unknown name records a failure and yields control 0.
    return found == nullptr ? 0 : ControlOfField(*found);
}

DesignSheet ExpectedSheet(const SampleCore& core, int materialCode, DesignSheet inputs) {
    inputs.CoreArea = core.ae;
    inputs.WindowArea = core.an;
    inputs.PathLength = core.le;
    inputs.CoreVolume = core.ve;
    // The core's four data texts and the material are set before CalculateChoke, so the results
    // follow from them.
    inputs.MaterialCode = materialCode;
    CalculateChoke(inputs);
    return inputs;
}

void DialogTest::Start() {
    dialog_ = std::make_unique<CZelvaDlg>(window_);
    // Attaching before OnInitDialog lets the start-up's calls reach the fake window.
    window_.Attach(*dialog_);
    dialog_->OnInitDialog();
}

void DialogTest::StartWithSample() {
    WriteCatalogue(SampleCatalogue());
    Start();
    ASSERT_EQ(window_.List(ctl::kCoreList).items, kSampleList);
    // Clearing after the list check leaves each test only its own boxes and calls.
    window_.ClearRecords();
}

DesignSheet DialogTest::ShownSheet() const {
    DesignSheet shown;
    for (const SheetField& field : SheetFields())
        shown.*field.member = window_.Text(ControlOfField(field));
    // The material code has no control, so it is taken from the dialog.
    shown.MaterialCode = dialog_->sheet().MaterialCode;
    return shown;
}

void DialogTest::ExpectShows(const DesignSheet& expected) const {
    for (const SheetField& field : SheetFields()) {
        // Both sides are converted from cp1251, so a mismatch prints readable text.
        EXPECT_EQ(Cp1251ToUtf8(window_.Text(ControlOfField(field))),
                  Cp1251ToUtf8(expected.*field.member))
            << field.name;
    }
}

void DialogTest::ExpectShowsCalculation(const SampleCore& core, int materialCode,
                                        DesignSheet inputs) {
    SCOPED_TRACE("the calculation on " + core.name);
    ExpectShows(ExpectedSheet(core, materialCode, std::move(inputs)));
    EXPECT_EQ(dialog_->sheet().MaterialCode, materialCode);
}

std::vector<std::string> DialogTest::MessageTexts() const {
    std::vector<std::string> texts;
    for (const Box& box : window_.BoxesOf(Box::Kind::Message)) texts.push_back(box.text);
    return texts;
}

}  // namespace zelva::test

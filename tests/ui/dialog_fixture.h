#pragma once

// A main dialog on a fake window, started in a fresh temporary folder made the current folder.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/cp1251.h"
#include "calc/design_sheet.h"
#include "support/sample_catalogue.h"
#include "support/temp_dir.h"
#include "ui/fake_window.h"
#include "ui/zelva_dlg.h"

namespace zelva::test {

inline constexpr char kCatalogueFile[] = "BaseRingCores.txt";
inline constexpr char kSettingsFile[] = "Zelvane.ini";

// A catalogue just over the size limit: records Core0-26, Core1-26, ... with the data of T68-26.
std::string OversizedCatalogue(int& records);

// The bytes of a calculation record, built by hand: the material code, then the texts in the
// record's order (eight inputs, the core name, the ring count), each with a one-byte length.
std::string RecordBytes(int materialCode, const std::vector<std::string>& texts);

// The record of the default inputs with this core name, material code and ring count.
std::string DefaultRecord(int materialCode, const std::string& coreName,
                          const std::string& ringCount = "1");

// A new sheet with its nine inputs (InductanceUh .. WireDiameter, RingCount) set to `texts`.
DesignSheet Inputs(const std::vector<std::string>& texts);

// The control of a sheet field, by the field's name.
int ControlOf(std::string_view field);

// The sheet that a calculation gives for these inputs on a core of this material.
DesignSheet ExpectedSheet(const SampleCore& core, int materialCode, DesignSheet inputs = {});

// Message texts, as the user reads them.
inline const std::string kAttention{"Внимание!"_w1251};
inline const std::string kFillFactorWarning{
    "Коэффициент заполнения окна больше заданного.\nПросчитайте размещаемость обмотки или "
    "выберите сердечник большего размера."_w1251};
inline const std::string kInductionWarning{
    "Амплитуда индукции получилась больше допустимой по нагреву сердечника.\nВыберите большее "
    "значение зазора или выберите сердечник большего размера."_w1251};
inline const std::string kEndOfFileMessage{
    "An attempt was made to access an unnamed file past its end."};

class DialogTest : public ::testing::Test {
protected:
    DialogTest() : cwd_(dir_.path()) {}

    // Writes the catalogue file into the current folder.
    void WriteCatalogue(const std::string& text) { WriteFileBytes(dir_ / kCatalogueFile, text); }
    void WriteSettings(const std::string& bytes) { WriteFileBytes(dir_ / kSettingsFile, bytes); }

    // Runs the start-up on the window; answers scripted beforehand serve it.
    void Start();
    // Starts with the sample catalogue and no settings file, then forgets the start-up's boxes.
    void StartWithSample();

    // What the control of a sheet field shows.
    std::string Shown(std::string_view field) const { return window_.Text(ControlOf(field)); }
    // What all controls of the sheet show, as a sheet (material code from the dialog).
    DesignSheet ShownSheet() const;
    // The controls of the sheet show these texts.
    void ExpectShows(const DesignSheet& expected) const;
    // The controls show the calculation of these inputs on this core, and the dialog holds it.
    void ExpectShowsCalculation(const SampleCore& core, int materialCode, DesignSheet inputs = {});
    std::vector<std::string> MessageTexts() const;

    std::string CatalogueOnDisk() const { return ReadFileBytes(dir_ / kCatalogueFile); }

    TempDir dir_;
    CurrentDirGuard cwd_;
    FakeWindow window_;
    std::unique_ptr<CZelvaDlg> dialog_;
};

}  // namespace zelva::test

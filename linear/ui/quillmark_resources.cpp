#include "linear/ui/quillmark_resources.h"

#include "linear/ui/quillmark_ids.h"

namespace qm {

namespace {

// The menu: one row per action; the command names are what scripts type. Each wizard leads into
// the main dialog, so its command opens two dialogs.
constexpr ActionResource kActions[] = {
    {kActionAbout, "about", {"Quillmarkについて...", "About Quillmark..."}, 1, false},
    {kActionMain, "main", {"バーコード作成...", "Create barcode..."}, 1, true},
    {2, "serial", {"シリアル番号...", "Serial numbers..."}, 2, true},
    {3, "book", {"書籍JANコード...", "Book code..."}, 2, true},
    {4, "magazine", {"雑誌コード...", "Magazine code..."}, 2, true},
    {5, "article", {"JAN商品コード...", "JAN article code..."}, 2, true},
    {6, "itf", {"ITF物流コード...", "ITF logistics code..."}, 2, true},
    {7, "sscc", {"SSCC...", "SSCC..."}, 2, true},
    {8, "medical", {"医療用GS1-128...", "Medical GS1-128..."}, 2, true},
    {9, "databar-gtin", {"GS1データバー GTIN...", "GS1 DataBar GTIN..."}, 2, true},
    {10, "databar-price", {"GS1データバー 価格...", "GS1 DataBar price..."}, 2, true},
    {11, "databar-weight", {"GS1データバー 重量...", "GS1 DataBar weight..."}, 2, true},
    {12, "databar-weight-date", {"GS1データバー 重量・日付...", "GS1 DataBar weight and date..."}, 2, true},
};

// Every dialog resource of the plug-in; a new dialog adds its row here.
const DialogResource kDialogs[] = {
    kMainDialogResource,
    kSerialWizardResource,
    kAboutDialogResource,
    kDataWizardResources[0],
    kDataWizardResources[1],
    kDataWizardResources[2],
    kDataWizardResources[3],
    kDataWizardResources[4],
    kDataWizardResources[5],
    kDataWizardResources[6],
    kDataWizardResources[7],
    kDataWizardResources[8],
    kDataWizardResources[9],
};

}  // namespace

const PlugInResources kQuillmarkResources{
    .plugin_name = "Quillmark",
    .prefix = kQuillmarkPrefix,
    .action_component = kActionComponentImpl,
    .actions = kActions,
    .dialogs = kDialogs,
};

}  // namespace qm

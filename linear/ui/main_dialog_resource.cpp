// The main dialog's resource (dialog 250).
#include "linear/ui/quillmark_ids.h"
#include "linear/ui/quillmark_resources.h"

namespace qm {

namespace {
constexpr LayoutGroup kMainGroups[] = {{"main", {}}};
}  // namespace

constexpr DialogResource kMainDialogResource{
    .number = kMainDialog,
    .title = {"Quillmark バーコード", "Quillmark barcode"},
    .controller = kMainDialogControllerImpl,
    .observer = kMainDialogObserverImpl,
    .groups = kMainGroups,
};

}  // namespace qm

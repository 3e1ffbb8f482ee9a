// The widget tables and identifiers the dialogs are built from: every text widget's limit fits
// its field, no two widgets of a dialog share an offset, and every action and implementation has
// an identifier of its own under the plug-in's prefix.
#include "qr/ui/dialog_widgets.h"

#include <gtest/gtest.h>

#include <set>
#include <span>

#include "qr/ui/moirette_ids.h"
#include "qr/ui/moirette_registration.h"
#include "qr/ui/moirette_resources.h"

namespace {

void ExpectSoundWidgets(std::span<const qm::DialogWidget> widgets, const char* dialog) {
  std::set<int> offsets;
  for (const qm::DialogWidget& w : widgets) {
    EXPECT_TRUE(offsets.insert(w.offset).second) << dialog << ": offset +" << w.offset << " twice";
    if (w.field == nullptr) continue;
    EXPECT_LE(w.field_offset + w.field_size, sizeof(qm::MoiretteSettings)) << dialog << " " << w.field;
    if (w.kind == qm::FieldKind::kText || w.kind == qm::FieldKind::kLongText) {
      EXPECT_LT(size_t(w.limit), w.field_size) << dialog << " " << w.field << ": the limit and the NUL must fit";
      EXPECT_GT(w.limit, 0) << dialog << " " << w.field;
    }
  }
}

TEST(DialogWidgets, EveryDialogIsSound) {
  ExpectSoundWidgets(qm::kMainDialogWidgets, "main dialog");
  for (const qm::MoiretteWizardDialog& d : qm::kMoiretteWizardDialogs) ExpectSoundWidgets(d.widgets, d.title_en);
}

TEST(DialogWidgets, ActionsOpenTheirWizards) {
  struct Row {
    int action, wizard, resource;
    short kind;
    const char* reason;
  } rows[] = {
      {2, 1, 251, 0, "the serial-number wizard"},     {3, 2, 252, 1, "docomo address book"},
      {6, 5, 255, 4, "docomo application launch"},    {7, 6, 256, 5, "au address book"},
      {11, 10, 260, 9, "the last wizard, Vodafone mail"},
  };
  for (const Row& row : rows) {
    const qm::MoiretteWizardDialog* d = qm::WizardOfAction(row.action);
    ASSERT_NE(d, nullptr) << row.reason;
    EXPECT_EQ(d->wizard, row.wizard) << row.reason;
    EXPECT_EQ(qm::MoiretteWizardResource(d->wizard), row.resource) << row.reason;
    EXPECT_EQ(qm::MoiretteWizardAction(d->wizard), row.action) << row.reason;
    EXPECT_EQ(d->kind, row.kind) << row.reason;
  }
  EXPECT_EQ(qm::WizardOfAction(0), nullptr) << "About";
  EXPECT_EQ(qm::WizardOfAction(1), nullptr) << "the main dialog";
  EXPECT_EQ(qm::WizardOfAction(12), nullptr) << "no such action";
  EXPECT_EQ(qm::FindWizardDialog(5)->widgets.size(), 35u) << "name, command, 16 entries of two and the message";
}

TEST(DialogWidgets, ImplementationsHaveIdentifiersOfTheirOwn) {
  std::set<ImplementationID> ids;
  std::set<std::string> names;
  for (const qm::MoiretteImplementation& impl : qm::MoiretteImplementations()) {
    EXPECT_TRUE(ids.insert(impl.id).second) << impl.class_name;
    EXPECT_TRUE(names.insert(impl.class_name).second) << impl.class_name;
    EXPECT_GE(impl.id, qm::kMoirettePrefix) << impl.class_name;
    EXPECT_LT(impl.id, qm::kMoirettePrefix + 0x100) << impl.class_name;
  }
  EXPECT_EQ(ids.size(), 7u + 2u * qm::kMoiretteWizardCount);
  EXPECT_EQ(qm::MOIRWizDialogObserverImpl(10), qm::MoiretteId(69));
}

TEST(DialogWidgets, NumberBoxesReadAsC) {
  qm::MoiretteSettings s{};
  const auto& widgets = qm::FindWizardDialog(1)->widgets;
  struct Row {
    int offset;
    const char* text;
    const char* reason;
  } rows[] = {{10, "+5", "step"}, {12, " 12", "count"}, {17, "1e1", "vertical offset"}, {26, "2.5mm", "gap"}};
  for (const Row& row : rows)
    for (const qm::DialogWidget& w : widgets)
      if (w.offset == row.offset) qm::StoreWidgetNumber(s, w, row.text);
  EXPECT_EQ(s.WIZ_QMK_STEP, 5);
  EXPECT_EQ(s.WIZ_QMK_COUNT, 12);
  EXPECT_EQ(s.WIZ_QMK_OFFSET_V, 10.0);
  EXPECT_EQ(s.WIZ_QMK_INTERVAL_H, 2.5);
}

}  // namespace

namespace {

// The serial-number wizard's resource is the one both plug-ins share; the table that stores its
// fields must name the same widgets at the same offsets, with the same limits.
TEST(DialogWidgets, SerialWizardTableMatchesTheSharedResource) {
  const DialogResource* resource = pm::FindDialogResource(qm::kMoiretteResources, 251);
  ASSERT_NE(resource, nullptr);
  const auto& table = qm::FindWizardDialog(1)->widgets;
  ASSERT_EQ(resource->widgets.size(), table.size());
  for (const WidgetResource& r : resource->widgets) {
    const qm::DialogWidget* match = nullptr;
    for (const qm::DialogWidget& w : table)
      if (uint32_t(w.offset) == r.offset) match = &w;
    ASSERT_NE(match, nullptr) << r.name;
    EXPECT_STREQ(qm::DialogWidgetName(*match), r.name);
    if (match->kind == qm::FieldKind::kText) {
      EXPECT_EQ(match->limit, r.text_limit) << r.name;
    }
  }
}

}  // namespace

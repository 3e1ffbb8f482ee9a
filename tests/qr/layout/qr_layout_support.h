// Shared helpers of the QR layout and front-end tests: a front document with the QR table installed
// and a current settings record, and readers of the placed items.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/host_ops.h"
#include "common/text_field.h"
#include "host/sdk/render.h"
#include "qr/settings/moirette_settings.h"
#include "tests/support/decode.h"
#include "tests/support/grey_image.h"
#include "tests/support/page_items.h"
#include "tests/support/qr_table_fixture.h"

namespace qmtest {

// 2.83463 points per millimetre, the system's factor for the layout's millimetres.
constexpr double kPt = 2.83463;

class QrDocumentTest : public QrTableFixture {
 protected:
  void SetUp() override {
    qm::CreateDefaultMoiretteSettings();
    qm::CopyTextField(qm::gMoiretteSettings->barcode_font, "MS-Gothic");
    doc_ = pm::NewDocument("qr", 595, 842);
    layer_ = doc_->GetActiveLayer();
  }
  void TearDown() override {
    pm::CloseAllDocuments();
    qm::ReleaseMoiretteSettings();
  }
  IDocument* doc_ = nullptr;
  UIDRef layer_;
};

inline std::vector<UIDRef> ItemsOfKind(const UIDRef& item, pm::ItemKind kind) {
  std::vector<UIDRef> all, out;
  Flatten(item, &all);
  for (const UIDRef& r : all)
    if (pm::KindOf(r) == kind) out.push_back(r);
  return out;
}

}  // namespace qmtest

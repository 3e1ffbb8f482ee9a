// Shared helpers of the layout tests: default type blocks, encoded symbols, a front document.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/host_ops.h"
#include "host/sdk/render.h"
#include "linear/encode/bar_symbol.h"
#include "linear/layout/draw_symbol.h"
#include "linear/settings/quillmark_settings.h"
#include "tests/support/grey_image.h"
#include "tests/support/page_items.h"

namespace qmtest {

// The built-in defaults of one type's block.
inline qm::SymbologyParams DefaultParams(int type) {
  auto settings = std::make_unique<qm::QuillmarkSettings>();
  qm::ApplyDefaultSettings(*settings);
  return settings->params[type];
}

inline std::unique_ptr<qm::BarSymbol> Encoded(int type, const char* data, const char* option = nullptr,
                                              int toji = 0, const qm::SymbologyParams* params = nullptr) {
  auto symbol = std::make_unique<qm::BarSymbol>();
  const qm::SymbologyParams p = params != nullptr ? *params : DefaultParams(type);
  qm::SizeAndEncodeSymbol(*symbol, data, option, type, toji, p);
  return symbol;
}

// A fresh front document (A4 in points) and a current settings record for each test.
class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::CreateDefaultSettings();
    doc_ = pm::NewDocument("layout", 595, 842);
    layer_ = doc_->GetActiveLayer();
  }
  void TearDown() override {
    pm::CloseAllDocuments();
    qm::ReleaseSettings();
  }
  IDocument* doc_ = nullptr;
  UIDRef layer_;
};

}  // namespace qmtest

// The entry of libpmrender.so (see render_module.h).
#include "host/render/render_module.h"

namespace {

const pm::RenderApi kApi = {pm::WritePdf,  pm::WriteEpsFile,         pm::WritePngFile,
                            pm::RasterGrey, pm::WriteWidgetImageFile, pm::RasterWidget};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* PmRenderApi() { return &kApi; }

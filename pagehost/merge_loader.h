// The list-reading library, loaded on first use (see merge/merge_api.h).
#pragma once

#include <string>

#include "pagehost/merge/merge_api.h"

namespace pagehost {

// nullptr with `error` set when the library cannot be loaded.
const MergeApi* LoadMergeApi(std::string* error);

}  // namespace pagehost

// The verification library, loaded on first use (see verify/verify_api.h).
#pragma once

#include <string>

#include "pagehost/verify/verify_api.h"

namespace pagehost {

// build/lib beside build/bin, where the program was started from (with a final slash): the
// libraries pagehost loads.
std::string LibraryFolder();

// nullptr with `error` set when the library cannot be loaded.
const VerifyApi* LoadVerifyApi(std::string* error);

}  // namespace pagehost

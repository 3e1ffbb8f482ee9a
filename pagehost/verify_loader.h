// The verification library, loaded on first use (see verify/verify_api.h).
#pragma once

#include <string>

#include "pagehost/verify/verify_api.h"

namespace pagehost {

// nullptr with `error` set when the library cannot be loaded.
const VerifyApi* LoadVerifyApi(std::string* error);

}  // namespace pagehost

// The grammar of the docomo mobile-phone records (MECARD address book entries, MATMSG mails,
// MEBKM bookmarks and LAPL application launches): "KIND:" then items "KEY:value;" and a closing
// ";", every backslash, semicolon, colon and comma inside a value escaped by a backslash.
#pragma once

#include <string>
#include <string_view>

namespace pagehost {

// "" when `text` (UTF-8, as a reader gives it) is no such record or keeps the grammar of its
// kind, else the rule it breaks, naming the kind and the item. A backslash may come as the yen
// sign U+00A5: Shift-JIS readers give the byte 0x5C so.
std::string MobileRecordProblem(std::string_view text);

}  // namespace pagehost

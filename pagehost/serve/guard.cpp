#include "pagehost/serve/guard.h"

#include <httplib.h>

#include <random>

namespace pagehost::serve {

namespace {
const char* const kLoopbackNames[] = {"127.0.0.1", "localhost"};

bool IsReadOnly(const std::string& method) { return method == "GET" || method == "HEAD"; }
}  // namespace

Guard::Guard(std::string token, int port)
    : token_(std::move(token)), port_(std::to_string(port)), session_(NewToken()),
      cookie_name_("pagehost_session_" + port_) {}

std::string Guard::SessionCookie() const {
  return cookie_name_ + "=" + session_ + "; Path=/; HttpOnly; SameSite=Strict";
}

// The Cookie header is "name=value; name=value": the value of this server's cookie, if any.
bool Guard::CookieMatches(const std::string& cookie_header) const {
  size_t at = 0;
  while (at < cookie_header.size()) {
    while (at < cookie_header.size() && (cookie_header[at] == ' ' || cookie_header[at] == ';')) ++at;
    size_t end = cookie_header.find(';', at);
    if (end == std::string::npos) end = cookie_header.size();
    const std::string pair = cookie_header.substr(at, end - at);
    const size_t equals = pair.find('=');
    if (equals != std::string::npos && pair.compare(0, equals, cookie_name_) == 0 && equals == cookie_name_.size() &&
        SecretsMatch(pair.substr(equals + 1), session_))
      return true;
    at = end;
  }
  return false;
}

bool Guard::HostAllowed(const std::string& host) const {
  for (const char* name : kLoopbackNames)
    if (host == std::string(name) + ":" + port_) return true;
  return false;
}

bool Guard::OriginAllowed(const std::string& origin) const {
  for (const char* name : kLoopbackNames)
    if (origin == std::string("http://") + name + ":" + port_) return true;
  return false;
}

bool SecretsMatch(const std::string& presented, const std::string& secret) {
  if (presented.size() != secret.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < secret.size(); ++i) difference |= (unsigned char)(presented[i] ^ secret[i]);
  return difference == 0;
}

bool Guard::TokenMatches(const std::string& presented) const { return SecretsMatch(presented, token_); }

std::string Guard::Refusal(const httplib::Request& request) const {
  if (!HostAllowed(request.get_header_value("Host")))
    return "refused: the Host header must be 127.0.0.1:" + port_ + " or localhost:" + port_;
  const std::string presented = request.has_header("X-Pagehost-Token") ? request.get_header_value("X-Pagehost-Token")
                                                                         : request.get_param_value("token");
  if (!TokenMatches(presented) && !CookieMatches(request.get_header_value("Cookie")))
    return "refused: this address needs the token pagehost serve printed";
  if (IsReadOnly(request.method)) return "";
  if (request.has_header("Origin") && !OriginAllowed(request.get_header_value("Origin")))
    return "refused: changes are taken only from this server's own page";
  const std::string site = request.get_header_value("Sec-Fetch-Site");
  if (!site.empty() && site != "same-origin" && site != "none")
    return "refused: changes are taken only from this server's own page";
  return "";
}

std::string NewToken() {
  std::random_device source;  // /dev/urandom on Linux
  static const char kHex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 8; ++i) {
    const unsigned value = source();
    for (int shift = 0; shift < 32; shift += 8) {
      token += kHex[(value >> (shift + 4)) & 15];
      token += kHex[(value >> shift) & 15];
    }
  }
  return token;
}

}  // namespace pagehost::serve

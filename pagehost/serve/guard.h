// Who may talk to the server: only a page of this server's own address that presents the session's
// token, or the session cookie the page got for it. The token stops other local users and other
// sites' pages (which cannot read it); the Host check stops DNS rebinding (a foreign name pointed
// at 127.0.0.1); the Origin check stops cross-site form posts and fetches from changing anything.
//
// The printed address carries the token once: its page is answered with an HttpOnly,
// SameSite=Strict session cookie (a secret of its own, named after the port, since cookies are
// not kept apart by port), the page takes the token out of the address bar, and every later
// request of the browser carries the cookie instead, so that no address in the browser's history
// or session files holds the token. Scripts keep presenting the token in X-Pagehost-Token.
#pragma once

#include <string>

namespace httplib {
struct Request;
}

namespace pagehost::serve {

class Guard {
 public:
  Guard(std::string token, int port);
  const std::string& Token() const { return token_; }
  // The Set-Cookie value that hands the session cookie to the page.
  std::string SessionCookie() const;
  // Empty when the request may go on, else why it is refused (answered with 403).
  std::string Refusal(const httplib::Request& request) const;

 private:
  bool HostAllowed(const std::string& host) const;
  bool OriginAllowed(const std::string& origin) const;
  bool TokenMatches(const std::string& presented) const;
  bool CookieMatches(const std::string& cookie_header) const;
  std::string token_;
  std::string port_;
  std::string session_;  // the cookie's value
  std::string cookie_name_;
};

// 32 random bytes as 64 hexadecimal digits, from the system's random source.
std::string NewToken();
// Compares every byte whatever the first difference, so the time taken tells nothing.
bool SecretsMatch(const std::string& presented, const std::string& secret);

}  // namespace pagehost::serve

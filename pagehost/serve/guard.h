// Who may talk to the server: only a page of this server's own address that presents the session's
// token. The token stops other local users and other sites' pages (which cannot read it); the Host
// check stops DNS rebinding (a foreign name pointed at 127.0.0.1); the Origin check stops
// cross-site form posts and fetches from changing anything.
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
  // Empty when the request may go on, else why it is refused (answered with 403).
  std::string Refusal(const httplib::Request& request) const;

 private:
  bool HostAllowed(const std::string& host) const;
  bool OriginAllowed(const std::string& origin) const;
  bool TokenMatches(const std::string& presented) const;
  std::string token_;
  std::string port_;
};

// 32 random bytes as 64 hexadecimal digits, from the system's random source.
std::string NewToken();

}  // namespace pagehost::serve

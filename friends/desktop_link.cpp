/*
 * Checks a link's scheme before giving the link to the HTML view kLinkView. LinkScheme lower-cases
 * the characters before the first colon. HandLinkToDesktop passes the link on for http, https, or
 * any scheme the runtime has a handler for; otherwise it shows kNoLinkHandlerText.
 */
#include "friends/desktop_link.h"

#include <cctype>

#include "main_window/control_names.h"

namespace vel {
namespace {

bool IsSchemeCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

bool IsWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

}  // namespace

std::string LinkScheme(const std::string& link) {
  const std::size_t colon = link.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  // A scheme must begin with a letter, so "1a:x" gives an empty scheme, which then needs a handler
  // like any other.
  if (!std::isalpha(static_cast<unsigned char>(link.front()))) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    if (!IsSchemeCharacter(link[i])) return {};
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(link[i])));
  }
  return scheme;
}

void HandLinkToDesktop(main_window::Context& m, const std::string& link) {
  const std::string scheme = LinkScheme(link);
  if (!IsWebScheme(scheme) && !m.rt.HasLinkHandler(scheme)) {
    m.rt.MessageBox(kNoLinkHandlerText, "", MessageIcon::Information, MessageButtons::Ok);
    return;
  }
  m.mainWindow->Get<HtmlView>(main_window::kLinkView).SetAddress(link);
}

}  // namespace vel

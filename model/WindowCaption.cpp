/*
 * Chooses the named or nameless form first, then puts the modified mark before either.
 */
#include "model/WindowCaption.h"

namespace {

const char kAppName[] = "Torvel";

} // namespace

std::string WindowCaption(const std::string &fileName, bool modified) {
  const std::string caption = fileName.empty() ? kAppName : fileName + " on " + kAppName;
  return modified ? "* " + caption : caption;
}

// PLACEHOLDER until the PNG writer lands.
#include "platform/png_writer.h"

namespace platform {

bool WritePng(const RgbImage&, const std::string&, std::string& error) {
  error = "PNG output is not built yet";
  return false;
}

}  // namespace platform

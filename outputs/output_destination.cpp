#include "outputs/output_destination.h"

namespace outputs {

bool OutputDestination::append(std::string_view bytes, std::string_view header, std::string& why) {
  if (!headerDone_) {
    headerDone_ = true;
    if (!put(header, why)) return false;
  }
  return put(bytes, why);
}

}  // namespace outputs

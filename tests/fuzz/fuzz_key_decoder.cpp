// The terminal's key decoder on arbitrary bytes: every key it gives is one a PC keyboard types
// (a character below 128, or code 0 with a scan code), and up to the 64 bytes it holds of an
// unended sequence, the bytes fed in any pieces give the keys they give fed at once.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontends/terminal/key_decoder.h"

namespace {

std::vector<machine::Key> Decode(std::string_view bytes, std::size_t piece) {
  frontends::terminal::KeyDecoder decoder;
  std::vector<machine::Key> keys;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    for (const machine::Key& k : decoder.feed(bytes.substr(at, piece))) keys.push_back(k);
  }
  for (const machine::Key& k : decoder.expire()) keys.push_back(k);
  if (decoder.pending()) std::abort();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 7 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<machine::Key> whole = Decode(bytes, bytes.size() + 1);
  for (const machine::Key& k : whole) {
    if (k.code > 127) std::abort();
  }
  // A sequence left unended past 64 bytes is dropped wherever the pieces fell: beyond that the
  // keys may differ.
  if (bytes.size() > 64) return 0;
  const std::vector<machine::Key> pieces = Decode(bytes, piece);
  if (pieces.size() != whole.size()) std::abort();
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (pieces[i].code != whole[i].code || pieces[i].scan != whole[i].scan) std::abort();
  }
  return 0;
}

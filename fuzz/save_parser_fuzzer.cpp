// The save file's reader on any bytes, and its writer on what the reader accepted: the written text reads
// back as the same record, and writing that again gives the same text.
#include "fuzz/fuzz_support.h"
#include "game/data/save_data_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using dreamweave::fuzz::Check;
  std::string error;
  auto record = dreamweave::ParseSaveData(dreamweave::fuzz::AsText(data, size), &error);
  Check(record || !error.empty(), "a refusal without a reason");
  if (!record) return 0;
  const std::string written = dreamweave::SerializeSaveData(*record);
  auto reread = dreamweave::ParseSaveData(written, &error);
  Check(reread.has_value(), "the reader refuses what the writer wrote");
  Check(dreamweave::SerializeSaveData(*reread) == written, "a record does not survive writing and reading");
  return 0;
}

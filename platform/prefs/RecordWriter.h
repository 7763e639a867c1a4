// The writing side of one whole-record save into the preferences store (PreferencesStore::WriteRecord).
// Everything written through it becomes visible and durable together when the record's callback returns,
// or not at all. The writer is only valid inside that callback.
#pragma once

#include <string_view>

namespace tg {

class RecordWriter {
  public:
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void Remove(std::string_view key) = 0;

  protected:
    RecordWriter() = default;
    ~RecordWriter() = default;
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;
};

}  // namespace tg

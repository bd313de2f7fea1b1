/*
 * Wraps one optional open key of a KeyStore. Reads go straight to the key. Writes are checked and
 * queued in pending_ until Commit hands the whole batch to the key in one WriteValues call.
 * Opening a key discards the queue, so Commit always saves to the key the values were queued for.
 */
#include "platform/registry.h"

#include <cerrno>

Registry::Registry() = default;

Registry::Registry(KeyStore store) : store_(std::move(store)) {}

bool Registry::OpenKey(KeyRoot root, std::string_view path, bool create, IoStatus* status) {
  // The queue is dropped even when the open fails, so a failed open leaves nothing to commit.
  pending_.clear();
  key_ = store_.OpenKey(root, path, create, status);
  return key_.has_value();
}

std::string Registry::KeyName() const {
  return key_ ? key_->section() : std::string();
}

Registry::ReadResult Registry::ReadText(std::string_view name, std::string& value) const {
  return key_ ? key_->ReadText(name, value) : ReadResult::Absent;
}

Registry::ReadResult Registry::ReadNumber(std::string_view name, std::int32_t& value) const {
  return key_ ? key_->ReadNumber(name, value) : ReadResult::Absent;
}

IoStatus Registry::WriteText(std::string_view name, std::string_view value) {
  return Queue({std::string(name), std::string(value)});
}

IoStatus Registry::WriteNumber(std::string_view name, std::int32_t value) {
  return Queue({std::string(name), value});
}

IoStatus Registry::Queue(KeyStore::Key::Value value) {
  if (!key_)
    return IoStatus::Failure(ENOENT);
  if (!KeyStore::Key::CanStore(value))
    return IoStatus::Failure(EINVAL);
  pending_.push_back(std::move(value));
  return IoStatus::Success();
}

IoStatus Registry::Commit() {
  // An empty queue succeeds even with no key open.
  if (pending_.empty())
    return IoStatus::Success();
  if (!key_)
    return IoStatus::Failure(ENOENT);
  IoStatus saved = key_->WriteValues(pending_);
  // The queue is cleared on failure too, so the values of a failed Commit are not tried again.
  pending_.clear();
  return saved;
}

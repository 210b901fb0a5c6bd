#pragma once
// Copies handed to encoder threads, made in memory that earlier copies gave back. The
// system hands fresh memory over a page at a time, on first touch, and for a whole frame
// that takes longer than encoding it as JPEG; memory used before takes a copy at the speed
// of memory. A series never holds more buffers than it once had copies in flight.
//
// Thread-safe: a copy may be let go of on any thread, also after its RecycledCopies is gone.

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace core {

template <typename Value>
class RecycledCopies {
public:
    // Keeps up to `kept` buffers between copies.
    explicit RecycledCopies(std::size_t kept) : shelf_(std::make_shared<Shelf>()) {
        shelf_->kept = kept;
        shelf_->values.reserve(kept);  // so that giving a buffer back never allocates
    }

    // A value that `fill` (called with a Value that may hold an earlier copy) makes the
    // copy; its buffer goes back on the shelf when the last holder lets go of it.
    template <typename Fill>
    std::shared_ptr<const Value> Copy(Fill&& fill) {
        std::unique_ptr<Value> value;
        {
            std::lock_guard lock(shelf_->mutex);
            if (!shelf_->values.empty()) {
                value = std::move(shelf_->values.back());
                shelf_->values.pop_back();
            }
        }
        if (!value) value = std::make_unique<Value>();
        std::forward<Fill>(fill)(*value);
        // Should the control block fail, the deleter still takes the value back.
        return std::shared_ptr<const Value>(value.release(), [shelf = shelf_](const Value* done) {
            std::unique_ptr<Value> returned(const_cast<Value*>(done));
            std::lock_guard lock(shelf->mutex);
            if (shelf->values.size() < shelf->kept) shelf->values.push_back(std::move(returned));
        });
    }

private:
    struct Shelf {
        std::mutex mutex;
        std::size_t kept = 0;
        std::vector<std::unique_ptr<Value>> values;
    };
    std::shared_ptr<Shelf> shelf_;
};

}  // namespace core

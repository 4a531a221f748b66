#pragma once
// One worker thread behind a small queue, as the writers use it to encode
// while the next frame is prepared: items are worked on one at a time, in the
// order they were put. The first error in the work ends the thread and drops
// what still waits; Put, Finish and RaiseIfFailed raise it from then on.
// Internal to src/export.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace lumorra {

template <class Item>
class WorkQueue {
public:
    // At most capacity items wait, besides the one in the work's hands.
    WorkQueue(std::size_t capacity, std::function<void(Item&)> work)
        : capacity_(capacity), work_(std::move(work)), thread_([this] { Run(); })
    {
    }
    // Drops what waits and waits for the item in hand.
    ~WorkQueue() { Stop(true); }
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // Queues item; waits while the queue is full.
    void Put(Item item)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queue_.size() < capacity_ || error_; });
        if (error_)
            std::rethrow_exception(error_);
        queue_.push_back(std::move(item));
        lock.unlock();
        changed_.notify_all();
    }

    // Waits until every item put is done (or the work failed).
    void WaitIdle()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return (queue_.empty() && !busy_) || error_; });
        if (error_)
            std::rethrow_exception(error_);
    }

    // Waits until every item is done and ends the thread.
    void Finish()
    {
        Stop(false);
        RaiseIfFailed();
    }

    void RaiseIfFailed() const
    {
        const std::lock_guard lock(mutex_);
        if (error_)
            std::rethrow_exception(error_);
    }

    // Whether the caller is the work itself.
    bool OnWorker() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Stop(bool dropWaiting)
    {
        {
            const std::lock_guard lock(mutex_);
            if (dropWaiting)
                queue_.clear();
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void Run()
    {
        for (;;) {
            Item item;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty())
                    return;
                item = std::move(queue_.front());
                queue_.pop_front();
                busy_ = true;
            }
            changed_.notify_all();
            try {
                work_(item);
            } catch (...) {
                {
                    const std::lock_guard lock(mutex_);
                    error_ = std::current_exception();
                    queue_.clear();
                    busy_ = false;
                }
                changed_.notify_all();
                return;
            }
            {
                const std::lock_guard lock(mutex_);
                busy_ = false;
            }
            changed_.notify_all();
        }
    }

    const std::size_t capacity_;
    const std::function<void(Item&)> work_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> queue_;
    bool stopping_ = false;   // no more items will come
    bool busy_ = false;       // an item is in the work's hands
    std::exception_ptr error_;
    std::thread thread_;   // last: it starts once the rest is ready
};

} // namespace lumorra

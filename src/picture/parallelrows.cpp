// Chunks of rows shared out between the calling thread and the pool's free threads.

#include "picture/parallelrows.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace lumorra {

namespace {

// Shared with the pool's threads, which may start only after the caller has
// taken every chunk: such a late thread then finds nothing to do and never
// touches the caller's work.
struct Chunks {
    int rows = 0, step = 1;
    const std::function<void(int, int)>* work = nullptr;
    std::atomic<int> next{0};
    std::mutex lock;
    std::condition_variable finished;
    int rowsDone = 0;

    void Take()
    {
        for (;;) {
            const int first = next.fetch_add(step);
            if (first >= rows)
                return;
            const int last = std::min(first + step, rows) - 1;
            (*work)(first, last);
            const std::lock_guard<std::mutex> held(lock);
            rowsDone += last - first + 1;
            if (rowsDone == rows)
                finished.notify_all();
        }
    }
};

} // namespace

void ForEachRowChunk(int rows, int chunkRows, const std::function<void(int, int)>& work)
{
    if (rows <= 0)
        return;
    auto chunks = std::make_shared<Chunks>();
    chunks->rows = rows;
    chunks->step = std::max(1, chunkRows);
    chunks->work = &work;
    const int count = (rows + chunks->step - 1) / chunks->step;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int helpers = std::min(count, pool->maxThreadCount()) - 1;
    for (int k = 0; k < helpers; ++k)
        if (!pool->tryStart([chunks] { chunks->Take(); }))
            break;
    chunks->Take();
    std::unique_lock<std::mutex> held(chunks->lock);
    chunks->finished.wait(held, [&] { return chunks->rowsDone == rows; });
}

} // namespace lumorra

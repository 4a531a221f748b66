#pragma once
// Rows of a picture worked on by several threads: the calling thread and
// whichever threads of Qt's shared pool are free take chunks of rows in turn
// until none is left. The caller always works too, so the work finishes even
// when the pool is busy, and no thread is started or joined per picture.

#include <functional>

namespace lumorra {

// Calls work(first, last) for chunks of about chunkRows rows covering
// [0, rows) once each, and returns when every chunk is done. work must not
// throw, and it runs on several threads at once.
void ForEachRowChunk(int rows, int chunkRows, const std::function<void(int first, int last)>& work);

} // namespace lumorra

// The question dialog's number readers on any text: no crash, and an accepted
// text gives a finite real or an integer that reads back the same way.
#include "kernel/parse.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));

    std::int32_t integer = 0;
    if (lumorra::ParseInteger(text, integer)) {
        std::int32_t again = 0;
        if (!lumorra::ParseInteger(QString::number(integer), again) || again != integer)
            std::abort();
    }
    double real = 0;
    if (lumorra::ParseReal(text, real) && !std::isfinite(real))
        std::abort();
    return 0;
}

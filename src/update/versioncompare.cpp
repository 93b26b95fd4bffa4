#include "update/versioncompare.h"

#include <algorithm>

bool IsNewerVersion(const QByteArray &fetched, const QByteArray &current)
{
    const auto asUnsigned = [](char a, char b) {
        return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
    };
    // current < fetched, with the shorter text smaller when it is a prefix.
    return std::lexicographical_compare(current.cbegin(), current.cend(), fetched.cbegin(),
                                        fetched.cend(), asUnsigned);
}

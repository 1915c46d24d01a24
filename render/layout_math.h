// SPDX-License-Identifier: MIT
#pragma once

// Columns needed for count boxes at per boxes a column; none for no boxes.
inline int ceilDiv(int count, int per)
{
    return count <= 0 ? 0 : (count + per - 1) / per;
}

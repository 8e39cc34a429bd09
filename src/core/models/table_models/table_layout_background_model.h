#pragma once

#include <QString>

// The background drawn behind one table group of the plan. Held in memory only, never stored or sent.
struct TableLayoutBackgroundModel
{
    QString image; // the picture: a network address or a built-in picture path
    bool isNetworkImage = false;
    int tableGroupId = 0; // 0 for a group without an id
};

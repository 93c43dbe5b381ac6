// The pool table: "table.3DS" textured with "table.bmp".
#pragma once

#include "C3dsModel.h"

class CTableModel : public C3dsModel {
public:
    CTableModel() : C3dsModel("table.3DS", "table.bmp") {}
};

extern CTableModel g_tableModel;

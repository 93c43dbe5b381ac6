/*
 * Defines the table and cue model objects the scene shares.
 */
#include "CueModel.h"
#include "TableModel.h"

CTableModel g_tableModel;
CCueModel g_cueModel;

#pragma once

class TfrmMaster;

// Gives every menu entry its window: the one place that knows them all.
void registraFinestre(TfrmMaster& principale);

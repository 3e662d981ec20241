// Transfer function: construction (it creates the editor's display lists).
#include "TransferFunktion.h"

#include <GL/glew.h>

TransferFunktion::TransferFunktion()
    : histogram(nullptr), width(500), height(300), maxDichte(4096), marginLeft(10),
      marginRight(10), marginTop(10), marginBottom(10), background(200, 200, 200, 255), posX(0),
      posY(0), punktSize(10), histogramList(glGenLists(1)), punkteList(glGenLists(1)),
      lutDirty(true), punkteDirty(true), histogramDirty(true)
{
    punkte.push_back(TransferFunktionPunkt(Farbe(0, 0, 0, 0), 0));
    punkte.push_back(TransferFunktionPunkt(Farbe(255, 255, 255, 255), maxDichte));
    sortPunkte();
}

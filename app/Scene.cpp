// The scene and the render pointers that follow it; see Scene.h.
#include "Scene.h"

#include "../render/DrawnScene.h"

Scene scene;

void Scene::reset()
{
    replaceDataSet();
    transferFunction = std::make_unique<TransferFunktion>();
    ::transferFunction = transferFunction.get();
}

Volume& Scene::replaceDataSet()
{
    return replaceDataSet(std::make_unique<Volume>());
}

Volume& Scene::replaceDataSet(std::unique_ptr<Volume> volume)
{
    // The old data set is released first, so render/'s pointer is null rather than dangling until
    // the new one is moved in.
    releaseDataSet();
    currentVolume = std::move(volume);
    ::currentVolume = currentVolume.get();
    return *currentVolume;
}

void Scene::releaseDataSet()
{
    ::currentVolume = nullptr;
    // render/'s pointer is cleared before the owner frees the volume, so it never names a freed
    // one.
    currentVolume.reset();
}

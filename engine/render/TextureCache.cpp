/*
 * Keeps loaded pictures by file name, so that one asked for again is shared instead of decoded
 * anew. Each entry owns one reference, taken when it is stored and given back when it is removed
 * or replaced. Lookups hand out the plain pointer without retaining it, so a caller that keeps a
 * texture must retain it itself.
 */
#include "engine/render/TextureCache.h"

#include <new>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace eng {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second;
    std::string error;
    try {
        // Tried on each call while the file is not cached: failed_ only silences the log, so a
        // picture that turns up later still loads.
        Image img = loadImageFile(resourcePath(file), &error);
        if (!img.empty()) {
            Texture* t = Texture::createWithImage(std::move(img), file);
            t->setSourceFile(resourcePath(file));  // read again after a loss of the GL context
            // Stored before it is retained: if the map runs out of memory here, no extra reference
            // is left behind.
            textures_.emplace(file, t);
            t->retain();  // the cache's reference
            return t;
        }
    } catch (const std::bad_alloc&) {
        error = "not enough memory for it";  // a texture made meanwhile is the release pool's to free
    }
    // Once a file: a scene that asks again every few seconds adds nothing.
    if (failed_.insert(file).second) log("Texture: cannot load \"%s\": %s", file.c_str(), error.c_str());
    return nullptr;
}

void TextureCache::addTexture(const std::string& key, Texture* tex) {
    if (!tex || key.empty()) return;
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        // Releasing first could destroy the very texture being added, when the cache holds its
        // last reference.
        if (it->second == tex) return;
        it->second->release();
        textures_.erase(it);
    }
    tex->retain();
    textures_.emplace(key, tex);
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second;
}

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (const auto& [key, tex] : textures_)
        total += static_cast<size_t>(tex->pixelsWide()) * static_cast<size_t>(tex->pixelsHigh()) * 4;
    return total;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The one reference is the cache's own; a texture still waiting in the release pool counts
        // more and stays.
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Texture*> old;
    old.swap(textures_);
    failed_.clear();  // a file that appeared since is tried (and logged) afresh
    for (auto& kv : old) kv.second->release();
}

void TextureCache::removeTextureForKey(const std::string& file) {
    auto it = textures_.find(file);
    if (it == textures_.end()) return;
    it->second->release();
    textures_.erase(it);
}

}  // namespace eng

#pragma once
// Textures by file name. The cache holds one reference to each texture;
// sprites hold their own, so emptying the cache never pulls a picture from
// under a sprite.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Texture.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& instance();

    // The texture of a resource picture, loaded on first use. Null, with one
    // log line, when the file is missing or is not a picture.
    Texture* addImage(const std::string& file);
    // Adds an already made texture under a key (particle files' embedded pictures).
    void addTexture(const std::string& key, Texture* tex);
    Texture* getTextureForKey(const std::string& file) const;
    // Frees the textures only the cache holds.
    void removeUnusedTextures();
    // Drops the cache's references; textures still in use stay alive.
    void removeAllTextures();
    void removeTextureForKey(const std::string& file);
    size_t size() const { return textures_.size(); }
    // Bytes of decoded pixels the cached textures stand for (4 a pixel).
    size_t bytes() const;

private:
    TextureCache() = default;
    ~TextureCache();
    std::unordered_map<std::string, Texture*> textures_;
    std::unordered_set<std::string> failed_;  // files already logged as unloadable
};

}  // namespace eng

package org.eng;

// Stand-in for the engine's GL renderer: it calls nativeInit once its surface exists.
public class EngineRenderer {
    public static native void nativeInit(int width, int height);
}

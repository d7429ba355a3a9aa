package org.eng;

/**
 * The game as an Android host runs it, without any Android class: the host's
 * GLSurfaceView.Renderer and its Activity forward their calls here, all on
 * the GL thread (the activity's through GLSurfaceView.queueEvent). The host
 * loads the native library first (System.loadLibrary("dazzleduo")).
 *
 * Touches are in surface pixels from the top-left corner, with the pointer
 * ids of the host's motion events.
 */
public final class GameHost {
    public static final int DOWN = 0, MOVE = 1, UP = 2, CANCEL = 3;

    /**
     * @param resourcesDir the game's files (pictures, sounds, fonts), unpacked
     * @param dataDir a folder of the app's own where the game writes
     * @param language the device's language ("fr", "pt-BR")
     */
    public GameHost(String resourcesDir, String dataDir, String language) {
        nativeConfigure(resourcesDir, dataDir, language);
    }

    /** Renderer.onSurfaceCreated: the first starts the game, a later one brings its pictures back. */
    public boolean surfaceCreated(int width, int height) { return nativeSurfaceCreated(width, height); }

    /** Renderer.onSurfaceChanged. */
    public void surfaceChanged(int width, int height) { nativeSurfaceChanged(width, height); }

    /** Renderer.onDrawFrame: one frame, on the real clock. */
    public void drawFrame() { nativeDrawFrame(-1f); }

    /** One frame that moves the game's clock by this many seconds (at most 0.1). */
    public void drawFrame(float seconds) { nativeDrawFrame(Math.max(0f, seconds)); }

    /**
     * Whether the last frame showed something else than the one before
     * (false while the game is at rest): a host that keeps its surface's
     * pixels may then skip presenting it.
     */
    public boolean frameChanged() { return nativeFrameChanged(); }

    /** ACTION_DOWN, ACTION_POINTER_DOWN: the pointer that went down. */
    public void touchDown(int id, float x, float y) { nativeTouch(DOWN, id, x, y); }

    /** ACTION_MOVE: every pointer of the event. */
    public void touchMove(int[] ids, float[] xs, float[] ys) { nativeTouches(MOVE, ids, xs, ys); }

    /** ACTION_UP, ACTION_POINTER_UP: the pointer that went up. */
    public void touchUp(int id, float x, float y) { nativeTouch(UP, id, x, y); }

    /** ACTION_CANCEL: every pointer of the event. */
    public void touchCancel(int[] ids, float[] xs, float[] ys) { nativeTouches(CANCEL, ids, xs, ys); }

    /** The back key; true when the game used it (otherwise do what back means to the app). */
    public boolean backKey() { return nativeBackKey(); }

    /** Activity.onPause (before GLSurfaceView.onPause). */
    public void pause() { nativePause(); }

    /** Activity.onResume (after GLSurfaceView.onResume). */
    public void resume() { nativeResume(); }

    /** Activity.onLowMemory / onTrimMemory. */
    public void lowMemory() { nativeLowMemory(); }

    private static native void nativeConfigure(String resourcesDir, String dataDir, String language);
    private static native boolean nativeSurfaceCreated(int width, int height);
    private static native void nativeSurfaceChanged(int width, int height);
    private static native void nativeDrawFrame(float seconds);
    private static native boolean nativeFrameChanged();
    private static native void nativeTouch(int phase, int id, float x, float y);
    private static native void nativeTouches(int phase, int[] ids, float[] xs, float[] ys);
    private static native boolean nativeBackKey();
    private static native void nativePause();
    private static native void nativeResume();
    private static native void nativeLowMemory();
}

#pragma once

/** A short-lived spark of the sphere field. Positions are component pixels,
    velocities pixels per tick (y grows downwards). */
struct SphereParticle
{
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float life = 1.0f;
    float diameter = 1.0f;
    float alpha = 1.0f;
};

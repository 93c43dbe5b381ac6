// Which mesh level a ball is drawn at, from its distance to the camera.
#pragma once

const int kBallMaxLevel = 7;

// (bx, by): the ball's render position; (cx, cy, cz): the camera's. Nearer
// balls get finer meshes: 3, 5 or 7. A ball at the camera gets 7.
int BallMeshLevel(float bx, float by, float cx, float cy, float cz);

#pragma once
// Primitive meshes for a faceted low-poly world. Every primitive is centred on
// the origin with y up, sized in metres, wound counter-clockwise from outside,
// and flat-shaded (each face owns its vertices). UVs are simple projections.

#include "engine/Mesh.h"

namespace engine {

// A box of the given full size.
MeshRef Box(Vec3 size);
// A latitude-longitude sphere; segments around (at least 4), half as many rings.
MeshRef Sphere(float radius, int segments);
// A subdivided icosahedron: evenly sized facets, good for bubbles and blobs.
MeshRef Icosphere(float radius, int subdivisions);
// A capsule along y; height is end to end (at least 2 * radius).
MeshRef Capsule(float radius, float height, int segments);
// A cylinder along y; uncapped leaves both ends open.
MeshRef Cylinder(float radius, float height, int segments, bool capped = true);
// A cone along y with its base at -height/2 and its tip at +height/2.
MeshRef Cone(float radius, float height, int segments);
// A ring around the y axis, lying in the x-z plane.
MeshRef Torus(float majorRadius, float minorRadius, int segmentsU, int segmentsV);
// A prism extruded along z: a triangle pointing up (+y) when triangular, else a
// hexagon with flats at top and bottom; width along x, height along y.
MeshRef Prism(bool triangular, float width, float height, float depth);
// A single-sided rectangle in the x-y plane facing +z (UI, billboards).
MeshRef Quad(float width, float height);
// A pipe along y: a thick-walled open tube with flat rims.
MeshRef Tube(float innerRadius, float outerRadius, float height, int segments);

}  // namespace engine

// The page a web developer would write for the same picture: three.js draws a book level's 352
// instances in 21 draw calls (19 kinds of prop, the table, the blob shadows) with fog, one
// directional light and ambient light, while cannon-es steps a body for every prop. Bundled and
// minified by esbuild into peer.js. It sets window.__bench.playableNow once the level is built.
import * as CANNON from 'cannon-es';
import * as THREE from 'three';

const canvas = document.getElementById('canvas');
const renderer = new THREE.WebGLRenderer({ canvas, antialias: true });
renderer.setPixelRatio(window.devicePixelRatio);
renderer.setSize(window.innerWidth, window.innerHeight, false);

const scene = new THREE.Scene();
scene.background = new THREE.Color(0x7ec8e3);
scene.fog = new THREE.Fog(0xfdf6e3, 25, 80);
const camera = new THREE.PerspectiveCamera(55, window.innerWidth / window.innerHeight, 0.1, 200);
camera.position.set(0, 11, -14);
camera.lookAt(0, 0, 8);
scene.add(new THREE.AmbientLight(0xffffff, 0.6));
const sun = new THREE.DirectionalLight(0xffffff, 1.4);
sun.position.set(-6, 12, -5);
scene.add(sun);

let seed = 1;
const random = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
};

const world = new CANNON.World({ gravity: new CANNON.Vec3(0, -9.8, 0) });
world.addBody(new CANNON.Body({ mass: 0, shape: new CANNON.Plane(),
  quaternion: new CANNON.Quaternion().setFromEuler(-Math.PI / 2, 0, 0) }));

const palette = [0xf6ebd9, 0xc9a98a, 0x3e7cb1, 0xe63946, 0xa4262f, 0x2a9d8f, 0xffc93c, 0xff7a45, 0xf2c57c];
const shapes = [
  () => new THREE.BoxGeometry(4, 0.08, 5), () => new THREE.BoxGeometry(0.3, 0.6, 0.3),
  () => new THREE.ConeGeometry(0.25, 0.7, 4), () => new THREE.CylinderGeometry(0.35, 0.35, 0.08, 16),
  () => new THREE.SphereGeometry(0.3, 12, 8), () => new THREE.BoxGeometry(1.2, 0.2, 0.2),
  () => new THREE.TorusGeometry(0.3, 0.08, 8, 16),
];
const kinds = 19;
const props = 260;
const dynamic = [];
for (let kind = 0; kind < kinds; ++kind) {
  const count = Math.floor(props / kinds) + (kind < props % kinds ? 1 : 0);
  const geometry = shapes[kind % shapes.length]();
  geometry.computeBoundingBox();
  const size = geometry.boundingBox.getSize(new THREE.Vector3());
  const mesh = new THREE.InstancedMesh(geometry, new THREE.MeshLambertMaterial({ color: palette[kind % palette.length] }), count);
  const matrix = new THREE.Matrix4();
  for (let i = 0; i < count; ++i) {
    const x = (random() - 0.5) * 8;
    const z = random() * 60;
    const y = size.y / 2 + (kind === 0 ? i * 0.08 : 0.1);
    const body = new CANNON.Body({ mass: kind % 4 === 1 ? 1 : 0, position: new CANNON.Vec3(x, y, z),
      shape: new CANNON.Box(new CANNON.Vec3(size.x / 2, size.y / 2, size.z / 2)) });
    world.addBody(body);
    matrix.makeTranslation(x, y, z);
    mesh.setMatrixAt(i, matrix);
    if (body.mass > 0) {
      dynamic.push({ mesh, index: i, body });
    }
  }
  scene.add(mesh);
}

const table = new THREE.Mesh(new THREE.PlaneGeometry(60, 120), new THREE.MeshLambertMaterial({ color: 0xf2c57c }));
table.rotation.x = -Math.PI / 2;
table.position.z = 30;
scene.add(table);

const blob = document.createElement('canvas');
blob.width = blob.height = 64;
const paint = blob.getContext('2d');
const gradient = paint.createRadialGradient(32, 32, 0, 32, 32, 32);
gradient.addColorStop(0, 'rgba(0,0,0,0.45)');
gradient.addColorStop(1, 'rgba(0,0,0,0)');
paint.fillStyle = gradient;
paint.fillRect(0, 0, 64, 64);
const shadows = new THREE.InstancedMesh(new THREE.PlaneGeometry(1, 1),
  new THREE.MeshBasicMaterial({ map: new THREE.CanvasTexture(blob), transparent: true, depthWrite: false }),
  352 - props - 1);
const flat = new THREE.Matrix4().makeRotationX(-Math.PI / 2);
for (let i = 0; i < shadows.count; ++i) {
  const at = new THREE.Matrix4().makeTranslation((random() - 0.5) * 8, 0.01, random() * 60);
  shadows.setMatrixAt(i, at.multiply(flat));
}
scene.add(shadows);
window.__bench = window.__bench ?? {};
window.__bench.playableNow = true;

const matrix = new THREE.Matrix4();
const frame = () => {
  world.fixedStep();
  for (const { mesh, index, body } of dynamic) {
    matrix.compose(body.position, body.quaternion, new THREE.Vector3(1, 1, 1));
    mesh.setMatrixAt(index, matrix);
    mesh.instanceMatrix.needsUpdate = true;
  }
  renderer.render(scene, camera);
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);

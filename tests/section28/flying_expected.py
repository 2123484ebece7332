# Each single step rounded to float32 (a double result of two float32 operands rounds once more
# innocuously for + - * /); each double step in python's double.
import struct
def f(x): return struct.unpack('<f',struct.pack('<f',float(x)))[0]
def b(x): return hex(struct.unpack('<I',struct.pack('<f',float(x)))[0])
K=0.017453292519943295
print('pitch10 rad', b(f(f(10.0)*K)), 'heading33 rad', b(f(f(33.0)*K)))
speed=f(30.0); cp=f(0.5); sh=f(0.25); ch=f(0.75)
c=f(speed*cp); print('vx',b(f(c*sh)),'vz',b(f(c*ch)))
for y in [-25.0,0.0,174.0,174.5,175.0,300.0,19.0]:
    e=f(f(y)+25.0)
    if e>=200.0: e=f(199.0)
    s=f(f(500.0-e)/500.0); print('shadow',y,b(s),s)
T,G,thr,F,mn=1.5,0.25,1.0,0.5,0.1
for s0 in [0.05,1.2]:
    s=f(f(s0)+(T-f(s0))*G); print('blast',s0,b(s),s)
for m in [0.5,0.2,0.21]:
    mm=f(f(m)+(-f(m))*F); print('m',m,b(mm),mm, mm<=mn)
print('0.05',b(f(0.05)))

#!/usr/bin/env python3
# The numbers of vehicle_deck_test.cpp, worked out again from the formulas
# alone in double precision: the test vehicle (two axles, 80 and 40 kN,
# 1.2 m apart, two wheels 1.8 m apart on 0.5 x 0.2 m pads, steps of 0.15 m)
# on the 2.0 m span of the test crown, unit length 1.2 m, impact 1.25.
# For each way of applying it (axle point loads, pyramid patches,
# Boussinesq cells) it searches the lead positions of the three criteria
# (largest fixed-end moment, simple-span moment, end shear) and prints
# them with the margin to the next best position, so that single
# precision cannot pick another one.  Run: python3 vehicle_deck_hand.py
import math
SPAN = 2.0      # slab span (leg centre to leg centre: 1.8 + 0.2)
UNIT = 1.2      # unit length L
INC = 0.15
IMPACT = 1.25
AX = [80.0, 40.0]   # axle loads of the vehicle
SP = [0.0, 1.2]     # spacings
TRACK = 1.8
PADW, PADL = 0.5, 0.2

def crit_points(loads, offs, X, L=SPAN):
    fl=fr=vl=vr=0.0
    mom=[0.0]*50
    for P,o in zip(loads,offs):
        a=X-o
        if not (0<a<L): continue
        b=L-a
        fl+=P*a*b*b/L**2; fr+=P*a*a*b/L**2
        vl+=P*b*b*(1+2*a/L)/L**2; vr+=P*a*a*(1+2*b/L)/L**2
        R=P*b/L
        for k in range(1,50):
            x=0.02*k*L; m=R*x
            if x>a: m-=P*(x-a)
            mom[k]+=m
    return max(abs(fl),abs(fr)), max(mom[1:50]), max(abs(vl),abs(vr))

def search(evalf, xs):
    best=None; pos=[None]*3; allv=[]
    for X in xs:
        v=evalf(X); allv.append((X,v))
        if best is None:
            best=list(v); pos=[X]*3; continue
        for p in range(3):
            if v[p]>best[p]: best[p]=v[p]; pos[p]=X
    # margins: best vs the runner-up at another position
    margins=[]
    for p in range(3):
        others=sorted([vv[p] for X,vv in allv if abs(X-pos[p])>1e-9], reverse=True)
        margins.append((best[p]-others[0])/best[p])
    return pos,best,margins

print("== AUSTROADS point loads, H 0.3 < cutoff")
# getwon: two wheels 1.8 apart, pad 0.5, L 1.2: one wheel fits -> divisor int(2/1)=2
P=[IMPACT*a/2 for a in AX]
offs=[0.0,1.2]
L=SPAN
count=int((1.2+L)/INC)+1
xs=[i*INC for i in range(1,count+1)]
pos,best,m=search(lambda X: crit_points(P,offs,X), xs)
print("loads",P,"count",count)
for p in range(3):
    print(" crit",p+1,"lead %.4f"%pos[p],"value %.5f"%best[p],"margin %.2e"%m[p],
          "axle positions",["%.4f"%(pos[p]-o) for o in offs])

print("== pyramid, AS1597.2 ultimate, H 0.3, k 1.2")
H=0.3; k=1.2; d=k*H
sj=d+PADW
# wheels 1.8 apart > sj: one wheel per group, b=sj, e=min(L,sj), g=1 (1.8 >= L)
e=min(UNIT,sj); load=[a*1*1*e/(2*sj) for a in AX]
pads=[(c-d/2-PADL/2, c-d/2-PADL/2+PADL+d) for c in [0.0,1.2]]
print(" pads",pads)
assert pads[1][0]>=pads[0][1]
spread=[p1-p0 for p0,p1 in pads]
w=[IMPACT*l/s for l,s in zip(load,spread)]
centres=[(p0+p1)/2 for p0,p1 in pads]
offs=centres  # cumulative offsets of the groups
print(" intensities",w,"spread",spread,"offsets",offs)
c=0.02*SPAN
def cells(X):
    out=[]
    for i in range(1,51):
        c0=(i-1)*c; c1=c0+c; cell=0.0
        for wj,sj_,o in zip(w,spread,offs):
            h=sj_/2; ps=X-o-h; pe=X-o+h
            if ps<=c1 and c0<=pe:
                cell=min(pe-c0,min(c1-ps,c))*wj/c; break
        out.append(cell)
    return out
def cheres(cl,L=SPAN):
    fl=fr=vl=vr=0.0; mom=[0.0]*50
    for i in range(1,51):
        s=(i-1)*c; wv=cl[i-1]; ee=s+c; mm=L-(s+ee)/2
        K=c*wv/(24*L); A=24*mm**3/L-6*c*c*ee/L+3*c**3/L
        m2=-K*(A+4*c*c-24*mm*mm); m1=K*(A+2*c*c-48*mm*mm+24*L*mm)
        fl+=m1; fr+=m2
        q1=c*wv*(12*mm*mm-8*mm**3/L+2*c*c*ee/L-c**3/L-c*c)/(4*L*L); q2=c*wv-q1
        vl+=q1; vr+=q2
        R=mm*c*wv/L
        for kk in range(1,50):
            x=0.02*kk*L; v=R*x
            if s<x<ee: v-=wv*(x-s)**2/2
            if x>=ee: v-=c*wv*(x-(s+ee)/2)
            mom[kk]+=v
    return max(abs(fl),abs(fr)), max(mom[1:50]), max(abs(vl),abs(vr))
vl=offs[-1]
count=int((SPAN+vl)/INC+1)
xs=[i*INC for i in range(count)]
pos,best,m=search(lambda X: cheres(cells(X)), xs)
for p in range(3):
    print(" crit",p+1,"lead %.4f"%pos[p],"value %.5f"%best[p],"margin %.2e"%m[p],
          "patches",[("%.4f"%(pos[p]-o-s/2),"%.4f"%(pos[p]-o+s/2)) for o,s in zip(offs,spread)])

print("== Boussinesq, AS1597.2 serviceability, H 1.0")
H=1.0
wheels=[[a/2,a/2] for a in AX]   # wheel loads as the file gives them
laty=[0.0,TRACK]
POWER = False  # the power law of ultimate analyses instead
def ceb(Y,X):
    dy=UNIT/6; y0=dy/2; x0=c/2
    out=[]
    for i in range(50):
        xi=x0+i*c; s=0.0
        for kk in range(5):
            yk=y0+kk*dy
            for j in range(2):
                for wv in range(2):
                    Pw=wheels[j][wv]*IMPACT
                    dx=xi-X+SP[j]; dyw=yk-Y-laty[wv]
                    R2=dx*dx+dyw*dyw+H*H
                    if POWER: s+=4.671*Pw*H**4.671/(6.28318*R2**3.3355)
                    else: s+=3*Pw*H**3/(6.28318*R2**2.5)
        out.append(0.2*s)
    return out
nx=int((SPAN+1.2)/INC+1); ny=int((UNIT+TRACK)/(2*INC)+1)
print(" nx",nx,"ny",ny)
def boussinesq_search():
  allv=[]
  for i in range(nx):
      X=i*INC
      for mm in range(ny):
          Y=-TRACK+mm*2*INC
          cl=ceb(Y,X); allv.append(((X,Y),cheres(cl),cl))
  for p in range(3):
      bi=0
      for n,(xy,v,cl) in enumerate(allv):
          if v[p]>allv[bi][1][p]: bi=n
      others=sorted([v[p] for n,(xy,v,cl) in enumerate(allv) if n!=bi],reverse=True)
      xy,v,cl=allv[bi]
      print(" crit",p+1,"X,Y",xy,"value %.5f"%v[p],"margin %.2e"%((v[p]-others[0])/v[p]))
      print("   cell*L:", " ".join("%d:%.5f"%(i+1,q*UNIT) for i,q in enumerate(cl)))

boussinesq_search()
print("== power law, AS1597.2 ultimate, H 1.0")
POWER = True
boussinesq_search()
POWER = False

print("== one cell by hand: criterion 2 (lead 1.2, wheels at y = -1.2 and 0.6), cell 30, centre 1.18 m")
X,Y=1.2,-1.2; xi=0.02*SPAN*29.5; tot=0.0
for kk in range(5):
    yk=UNIT/12*(2*kk+1)
    for j in range(2):
        for wv in range(2):
            Pw=wheels[j][wv]*IMPACT; dx=xi-X+SP[j]; dyw=yk-Y-laty[wv]
            R=math.sqrt(dx*dx+dyw*dyw+H*H); q=3*Pw*H**3/(6.28318*R**5); tot+=q
            if q>0.5: print("   y %.1f axle %d wheel %d P %.0f R %.5f q %.5f"%(yk,j+1,wv+1,Pw,R,q))
print("   sum %.5f  x 0.2 x L = %.5f"%(tot, 0.2*tot*UNIT))

# The same cell with each pad taken as a uniformly loaded rectangle (the
# closed form for the corner of a rectangle, superposed): the point loads
# of the cells lie about 3 % above it here.
def corner(B, Lr, z, q):
    m = B / z; n = Lr / z; V = m * m + n * n + 1; V1 = (m * n) ** 2
    return q / (4 * math.pi) * (2 * m * n * math.sqrt(V) / (V + V1) * (V + 1) / V
                                + math.atan2(2 * m * n * math.sqrt(V), V - V1))
def rectangle(xc, yc, x, y, z, q):
    x1, x2 = xc - PADL / 2 - x, xc + PADL / 2 - x
    y1, y2 = yc - PADW / 2 - y, yc + PADW / 2 - y
    def part(a, b):
        if a == 0 or b == 0: return 0.0
        return (1 if a > 0 else -1) * (1 if b > 0 else -1) * corner(abs(a), abs(b), z, q)
    return part(x2, y2) - part(x1, y2) - part(x2, y1) + part(x1, y1)
tot = 0.0
for kk in range(5):
    yk = UNIT / 12 * (2 * kk + 1)
    for j in range(2):
        for wv in range(2):
            Pw = wheels[j][wv] * IMPACT
            tot += rectangle(X - SP[j], Y + laty[wv], xi, yk, H, Pw / (PADW * PADL))
print("   as rectangles: %.5f" % (0.2 * tot * UNIT))
